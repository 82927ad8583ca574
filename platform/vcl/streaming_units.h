// The platform's own classes register in one function per unit; the registry runs them all on first
// use, through the one list in all_units.cpp, so a program that names a class only in a form file
// still finds it.
#pragma once

namespace vcl {

void RegisterPlatformClasses();

}  // namespace vcl
