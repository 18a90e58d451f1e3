#version 120
// An angular ramp about the point p1, coloured through the palette.
uniform sampler1D tex;
uniform int gray = 0;
uniform vec2 off = vec2(0.0, 0.0);
uniform vec4 p1 = vec4(0.5, 0.5, 0.0, 0.0);
uniform float zoom = 1.0;
uniform float PI = 3.1415926535897932384626433832795;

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
    vec2 tc = gl_TexCoord[0].xy;
    // not centred: 0 to 1 at zoom 1
    vec2 z = tc / zoom - off;
    vec2 d = p1.xy - z;
    float value = min(0.5 + 0.5 * sin(atan(d.x, d.y) / (PI / 2.0)), 1.0);
    gl_FragColor = encodeValue(value);
}
