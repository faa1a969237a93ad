#pragma once
// "A statement that fails is skipped": code that may fail throws StepFailure,
// and step() runs one statement, swallowing that failure.

#include <exception>
#include <utility>

struct StepFailure : std::exception {
    const char* what() const noexcept override { return "step failed"; }
};

// Runs f; returns false when it failed. Only StepFailure is absorbed.
template <class F> bool step(F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const StepFailure&) {
        return false;
    }
}
