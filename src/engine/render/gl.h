// The one place that includes the OpenGL ES 3.0 headers, so every drawing file sees the same set.
#pragma once

#include <GLES3/gl3.h>
