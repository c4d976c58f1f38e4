// TRestoreOnExit: a scope guard that gives a variable a value for the length of a scope and puts
// its old value back when the scope ends.
#pragma once

#include <utility>

// Typical use: a flag that must read true while a paint runs and go back to what it was on every
// path out, a return or an exception alike:
//
//     TRestoreOnExit<bool> painting(FInPaint, true);
//
// The old value is restored, not a fixed one, so guards on the same variable nest.
template <class T> class TRestoreOnExit {
public:
    TRestoreOnExit(T& variable, T value)
        : FVariable(variable), FSaved(std::exchange(variable, std::move(value))) {}
    TRestoreOnExit(const TRestoreOnExit&) = delete;
    TRestoreOnExit& operator=(const TRestoreOnExit&) = delete;
    ~TRestoreOnExit() { FVariable = std::move(FSaved); }

private:
    T& FVariable;
    T FSaved;
};
