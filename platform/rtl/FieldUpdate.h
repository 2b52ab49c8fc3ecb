#pragma once
// Property setters: assign a field, then notify, with the policy named at the call. AssignIfChanged leaves
// an equal value (and the notification) out; AssignAndNotify notifies whether the value changed or not.

// Assigns Value unless Field equals it; true when it did.
template <class T>
bool AssignIfChanged(T& Field, const T& Value)
{
    if (Field == Value) return false;
    Field = Value;
    return true;
}

// Assigns Value and calls Notify() unless Field equals it; true when it did.
template <class T, class Notify>
bool AssignIfChanged(T& Field, const T& Value, Notify&& notify)
{
    if (!AssignIfChanged(Field, Value)) return false;
    notify();
    return true;
}

// Assigns Value and calls Notify(), equal or not.
template <class T, class Notify>
void AssignAndNotify(T& Field, const T& Value, Notify&& notify)
{
    Field = Value;
    notify();
}
