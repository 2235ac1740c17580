/*
 * Decides whether a key name is one the engine knows. The accepted names for mouse and keyboard
 * input sit in one fixed set, and FKey::IsValid looks its own name up there.
 */
#include "InputCoreTypes.h"

#include "Containers/Set.h"

namespace
{
// The set is built by the lambda on the first call and is const from then on. C++ runs the
// initialiser of a local static once, even if several threads arrive together, and the returned
// reference stays good until the program's statics are destroyed. Building it on demand also keeps
// it independent of the order in which statics in other source files are initialised.
const TSet<FName>& KnownKeys()
{
    static const TSet<FName> Keys = []
    {
        TSet<FName> Made;
        // A name must be listed here for IsValid to accept it, so support for a new key starts
        // with an entry in this list. Digits are spelled out: the key for 7 is "Seven", and a key
        // named "7" is not found. Number pad and punctuation keys have no entry and are therefore
        // invalid.
        for (const char* Name : {"LeftMouseButton",
                                 "RightMouseButton",
                                 "MiddleMouseButton",
                                 "ThumbMouseButton",
                                 "ThumbMouseButton2",
                                 "MouseX",
                                 "MouseY",
                                 "MouseWheelAxis",
                                 "MouseScrollUp",
                                 "MouseScrollDown",
                                 "BackSpace",
                                 "Tab",
                                 "Enter",
                                 "Pause",
                                 "CapsLock",
                                 "Escape",
                                 "SpaceBar",
                                 "PageUp",
                                 "PageDown",
                                 "End",
                                 "Home",
                                 "Left",
                                 "Up",
                                 "Right",
                                 "Down",
                                 "Insert",
                                 "Delete",
                                 "Zero",
                                 "One",
                                 "Two",
                                 "Three",
                                 "Four",
                                 "Five",
                                 "Six",
                                 "Seven",
                                 "Eight",
                                 "Nine",
                                 "A",
                                 "B",
                                 "C",
                                 "D",
                                 "E",
                                 "F",
                                 "G",
                                 "H",
                                 "I",
                                 "J",
                                 "K",
                                 "L",
                                 "M",
                                 "N",
                                 "O",
                                 "P",
                                 "Q",
                                 "R",
                                 "S",
                                 "T",
                                 "U",
                                 "V",
                                 "W",
                                 "X",
                                 "Y",
                                 "Z",
                                 "F1",
                                 "F2",
                                 "F3",
                                 "F4",
                                 "F5",
                                 "F6",
                                 "F7",
                                 "F8",
                                 "F9",
                                 "F10",
                                 "F11",
                                 "F12",
                                 "LeftShift",
                                 "RightShift",
                                 "LeftControl",
                                 "RightControl",
                                 "LeftAlt",
                                 "RightAlt"})
        {
            Made.Add(FName(Name));
        }
        return Made;
    }();
    return Keys;
}
} // namespace

// An empty name is turned down before the lookup, and any other name is valid only if it is in the
// set. For example, "F12" is valid while "F13" is not.
bool FKey::IsValid() const
{
    return !KeyName.IsNone() && KnownKeys().Contains(KeyName);
}
