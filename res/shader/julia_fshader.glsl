#version 120
// Julia set of z -> z^2 + c, coloured by the escape count modulo the scale.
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
    // 3 units wide and 2 high at zoom 1
    vec2 z = vec2(3.0 * (t.x - 0.5) / zoom - off.x, 2.0 * (t.y - 0.5) / zoom - off.y);
    int i;
    for (i = 0; i < iter; i++) {
        float x = z.x * z.x - z.y * z.y + c.x;
        float y = 2.0 * z.x * z.y + c.y;
        if (x * x + y * y > 4.0)
            break;
        z = vec2(x, y);
    }
    float value = (i == iter) ? 0.0 : mod(float(i) / norm, 1.0);
    gl_FragColor = encodeValue(value);
}
