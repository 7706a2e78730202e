#version 110
// The atlas is one byte of coverage per texel, sampled in the red channel: it scales the text
// colour's alpha so glyph edges blend smoothly.
uniform sampler2D tex;
varying vec2 texCoord;
varying vec4 fragmentColor;

void main() {
    gl_FragColor = vec4(fragmentColor.rgb, fragmentColor.a * texture2D(tex, texCoord).r);
}
