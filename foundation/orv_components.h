// Linking every component into a program that names them only in form files.
//
// Components register their classes for form files from their own units, and a static library
// brings a unit into a program only when the program uses it. A program that creates components
// only by name (ReadFormText, CreateFromFormText) calls RegisterAllComponents() once before it
// reads a form file; the call refers to every unit of the orv library, so all of them are linked
// and every class is known.
#pragma once

namespace orv {

void RegisterAllComponents();

}  // namespace orv
