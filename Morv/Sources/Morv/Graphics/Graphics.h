#pragma once

// Render state, clearing, drawing, uniforms and the per-frame error check of the one GL context.
// Everything here runs on the main thread with the window's context current.

namespace Morv::Graphics {

enum RenderState { DepthTest, DepthWrite };

enum TextureDirection { U, V };

enum TextureAddressing { Repeat, Clamp };

enum ClearFlags { ClearColorFlag = 1, ClearDepthFlag = 2, ClearStencilFlag = 4 };

// Initial render state: alpha blending on, depth test off, viewport covering the window.
// The application calls it once, right after the context is made current.
void init(int windowWidth, int windowHeight);

void setRenderState(RenderState state, bool on);

// flags: bit 0 colour, bit 1 depth, bit 2 stencil. color is 0xAARRGGBB; its alpha is ignored
// and the frame is always cleared opaque.
void clear(unsigned flags, unsigned color, float depth, int stencil);

void setTextureAddressing(int unit, TextureDirection direction, TextureAddressing mode);

// Triangles from the bound vertex array and the current index buffer, from its first index.
void drawIndexedVertices(int count);
void drawAllIndexedVertices();

void setInt(int location, int value);
void setFloat(int location, float x);
void setFloat2(int location, float x, float y);
void setFloat3(int location, float x, float y, float z);
// m: 16 floats, row-major.
void setMatrix(int location, const float* m);

void begin();
void end();

// Prints one line per pending GL error, in the order GL reports them; drawing goes on.
void checkErrors();
// checkErrors' loop over any source of GL error codes. Some drivers (Mesa) keep only one error
// at a time, so this is how more than one pending error can be shown.
void printErrors(unsigned (*nextError)());

void swapBuffers();

}  // namespace Morv::Graphics
