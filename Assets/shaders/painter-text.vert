#version 110
// Glyph quads: position, atlas coordinate and the text colour per vertex.
attribute vec3 vertexPosition;
attribute vec2 texPosition;
attribute vec4 vertexColor;
uniform mat4 projectionMatrix;
varying vec2 texCoord;
varying vec4 fragmentColor;

void main() {
    gl_Position = projectionMatrix * vec4(vertexPosition, 1.0);
    texCoord = texPosition;
    fragmentColor = vertexColor;
}
