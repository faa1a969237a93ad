// A library with a megabyte of read-only data, loaded only through the page test module.
#include <cstddef>

extern "C" {
__attribute__((visibility("default"))) extern const unsigned char varnelo_pagetest_table[1 << 20];
const unsigned char varnelo_pagetest_table[1 << 20] = {1, 2, 3};

// Reads one byte of every page of the table.
__attribute__((visibility("default"))) long varnelo_pagetest_touch() {
    long sum = 0;
    for (std::size_t i = 0; i < sizeof varnelo_pagetest_table; i += 4096)
        sum += *static_cast<const volatile unsigned char*>(&varnelo_pagetest_table[i]) + 1;
    return sum;
}
}
