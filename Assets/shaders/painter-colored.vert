#version 110
// Flat-coloured rectangles and triangles: the colour travels with each vertex.
attribute vec3 vertexPosition;
attribute vec4 vertexColor;
uniform mat4 projectionMatrix;
varying vec4 fragmentColor;

void main() {
    gl_Position = projectionMatrix * vec4(vertexPosition, 1.0);
    fragmentColor = vertexColor;
}
