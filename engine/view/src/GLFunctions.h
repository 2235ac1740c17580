// The OpenGL 3.3 core entry points, as the system's libGL exports them to any current context
// (GLX or EGL).
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
