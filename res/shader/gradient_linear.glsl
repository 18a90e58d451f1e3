#version 120
// A radial ramp: 1 at the point p1, 0 at a distance of 1, negative beyond.
uniform sampler1D tex;
uniform int gray = 0;
uniform vec4 off = vec4(0.0, 0.0, 0.0, 0.0);
uniform vec4 p1 = vec4(0.5, 0.5, 0.0, 0.0);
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
    vec2 z = gl_TexCoord[0].xy / zoom - off.xy;
    vec2 d = p1.xy - z;
    // not limited below: the palette repeats outward
    gl_FragColor = encodeValue(min(1.0 - length(d), 1.0));
}
