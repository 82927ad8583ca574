// The table of GDI handles: pens, brushes and fonts as registered objects, and the registry of live
// device contexts.
#pragma once

#include "vcl/winapi.h"

namespace vcl::detail {

// ---------------------------------------------------------------------------------------------
// GDI objects. Every live object is registered; a handle that is not registered is refused.

struct PenObject : HPEN__ {
  LOGPEN Data;
};
struct BrushObject : HBRUSH__ {
  LOGBRUSH Data;
};
struct FontObject : HFONT__ {
  LOGFONT Data;
};

enum class GdiKind { None, Pen, Brush, Font };

HPEN NewPen(const LOGPEN& data);
HBRUSH NewBrush(const LOGBRUSH& data);
HFONT NewFont(const LOGFONT& data);
GdiKind KindOf(HGDIOBJ h);
// The description of a live object of that kind, or null.
const LOGPEN* PenData(HGDIOBJ h);
const LOGBRUSH* BrushData(HGDIOBJ h);
const LOGFONT* FontData(HGDIOBJ h);
// Frees a live object; stock objects stay. false for anything not live.
bool FreeObject(HGDIOBJ h);
// The number of live objects that are not stock objects (tests watch it for leaks).
int LiveObjectCount();

// The font a context starts with, the one SYSTEM_FONT and DEFAULT_GUI_FONT stand for.
LOGFONT DefaultLogFont();

// A device context comes into being (Live) or goes; IsLiveDc answers for any handle.
void NoteContext(const void* Dc, bool Live);

}  // namespace vcl::detail
