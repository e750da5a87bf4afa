#pragma once

#include <QImage>

#include <X11/Xlib.h>

// Puts a picture at the top-left corner of a drawable of the given visual and depth, packing its
// pixels for that visual. For the platform's X11 adapters only.
void x11PutImage(Display* display, Drawable drawable, GC gc, Visual* visual, int depth,
                 const QImage& picture);
