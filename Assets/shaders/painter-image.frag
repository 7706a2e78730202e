#version 110
// The texel as it is, alpha included; blending mixes it with what is below.
uniform sampler2D tex;
varying vec2 texCoord;

void main() {
    gl_FragColor = texture2D(tex, texCoord);
}
