#version 120
// Plasma: a sum of sine waves over the Julia view; c moves the ring centre,
// iterations over scale sets how often the palette repeats.
uniform sampler1D tex;
uniform vec2 c = vec2(-0.6, 0.6);
uniform vec2 off = vec2(0.0, 0.0);
uniform int iter = 60;
uniform float norm = 60.0;
uniform int gray = 0;
uniform float zoom = 1.0;

// The preview (gray 0) colours the value through the palette texture; a value
// of 1 shows the last entry. The render (gray 1) reads the value back as
// three bytes: value * 65536 = h * 65536 + m * 256 + l.
vec4 encodeValue(float value)
{
    if (gray == 0)
        return texture1D(tex, min(value, 0.99999994));
    float v = value * 65536.0;
    float h = floor(v / 65536.0);
    float m = floor((v - h * 65536.0) / 256.0);
    float l = floor(v - h * 65536.0 - m * 256.0);
    return vec4(h / 255.0, m / 255.0, l / 255.0, 1.0);
}

void main()
{
    vec2 t = gl_TexCoord[0].xy;
    vec2 p = vec2(3.0 * (t.x - 0.5) / zoom - off.x, 2.0 * (t.y - 0.5) / zoom - off.y);
    float w = sin(3.0 * p.x) + sin(3.0 * p.y) + sin(2.0 * (p.x + p.y)) + sin(4.0 * length(p - c));
    float value = mod((w + 4.0) / 8.0 * float(iter) / norm, 1.0);
    gl_FragColor = encodeValue(value);
}
