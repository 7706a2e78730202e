#pragma once

// The GL entry points beyond 1.1 (shaders, buffers, vertex arrays) are exported by the system's
// GL library, so they are called directly rather than looked up at run time.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
