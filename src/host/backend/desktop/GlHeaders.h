#pragma once
// OpenGL 3.3 core entry points. Mesa's libGL (through GLVND) exports them all, so
// no loader is needed on the systems the game ships for.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
