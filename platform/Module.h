#pragma once
// Modules of our own (lib<name>.so) and helper programs that keep heavy
// libraries out of runs that never need them: looked for next to the program
// first, then in the build folder, and loaded or started by the first use.

#include <QString>

#include <initializer_list>
#include <utility>

namespace module {

// Loads module `name` and resolves every symbol into its slot; true when one
// place had them all. Otherwise every slot is null and a warning names the
// module and `withoutIt`, what goes on without it.
bool load(const char* name, std::initializer_list<std::pair<const char*, QFunctionPointer*>> symbols,
          const char* withoutIt);

// The path of helper program `name`, or empty (with a warning naming
// `withoutIt`) when neither place has it.
QString program(const char* name, const char* withoutIt);

} // namespace module
