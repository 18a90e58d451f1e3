#version 120
// Simplex noise in 3-D, scaled by 105.
uniform sampler1D tex;
uniform int gray = 0;
uniform vec4 off = vec4(0.0, 0.0, 0.0, 0.0);
uniform vec4 scale = vec4(1.0, 1.0, 1.0, 1.0);

// Hashing without textures: the permutation polynomial (34x + 10)x modulo 289.
vec4 mod289(vec4 x) { return x - floor(x / 289.0) * 289.0; }
vec3 mod289(vec3 x) { return x - floor(x / 289.0) * 289.0; }
vec2 mod289(vec2 x) { return x - floor(x / 289.0) * 289.0; }
float mod289(float x) { return x - floor(x / 289.0) * 289.0; }
vec4 permute(vec4 x) { return mod289((x * 34.0 + 10.0) * x); }
vec3 permute(vec3 x) { return mod289((x * 34.0 + 10.0) * x); }
float permute(float x) { return mod289((x * 34.0 + 10.0) * x); }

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

// Simplex noise in 3-D: space skewed into tetrahedra; each of the four
// corners adds its gradient's ramp, weighted by (0.5 - r^2)^4.
const float F3 = 1.0 / 3.0;
const float G3 = 1.0 / 6.0;

// A gradient on the unit sphere from a hash value: a point of a 7 x 7 grid
// folded onto an octahedron.
vec3 gradient(float h)
{
    float j = h - 49.0 * floor(h / 49.0);
    float gx = floor(j / 7.0);
    float gy = floor(j - 7.0 * gx);
    vec2 xy = vec2(gx, gy) * (2.0 / 7.0) + (0.5 / 7.0 - 1.0);
    float gz = 1.0 - abs(xy.x) - abs(xy.y);
    // below the equator: fold the corner regions over
    if (gz <= 0.0)
        xy -= vec2(xy.x >= 0.0 ? 1.0 : -1.0, xy.y >= 0.0 ? 1.0 : -1.0);
    vec3 g = vec3(xy, gz);
    return g * inversesqrt(dot(g, g));
}

float corner(vec3 d, float h)
{
    float t = max(0.5 - dot(d, d), 0.0);
    t *= t;
    return t * t * dot(gradient(h), d);
}

float simplexNoise(vec3 v)
{
    vec3 i = floor(v + dot(v, vec3(F3)));
    vec3 x0 = v - i + dot(i, vec3(G3));
    // the order of the components picks the tetrahedron
    vec3 g = step(x0.yzx, x0.xyz);
    vec3 l = 1.0 - g;
    vec3 i1 = min(g.xyz, l.zxy);
    vec3 i2 = max(g.xyz, l.zxy);
    vec3 x1 = x0 - i1 + G3;
    vec3 x2 = x0 - i2 + 2.0 * G3;
    vec3 x3 = x0 - 1.0 + 3.0 * G3;
    i = mod289(i);
    vec4 h = permute(permute(permute(i.z + vec4(0.0, i1.z, i2.z, 1.0)) + i.y
                         + vec4(0.0, i1.y, i2.y, 1.0))
        + i.x + vec4(0.0, i1.x, i2.x, 1.0));
    return 105.0
        * (corner(x0, h.x) + corner(x1, h.y) + corner(x2, h.z) + corner(x3, h.w));
}

void main()
{
    vec2 tc = gl_TexCoord[0].xy;
    vec3 P = vec3(tc * scale.xy + off.xy, off.z);
    // Held to 0..1 at both ends: a trough below 0 would wrap to the top of
    // the palette in the preview and in the image.
    gl_FragColor = encodeValue(clamp(0.5 + 0.5 * simplexNoise(P), 0.0, 1.0));
}
