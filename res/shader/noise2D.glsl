#version 120
// Simplex noise in 2-D, scaled by 130.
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

// Simplex noise: the plane skewed into triangles; each of the three corners
// adds its gradient's ramp, weighted by (0.5 - r^2)^4.
const float F2 = 0.36602540378; // (sqrt(3) - 1) / 2
const float G2 = 0.21132486540; // (3 - sqrt(3)) / 6

vec2 gradient(float h)
{
    float x = fract(h / 41.0) * 2.0 - 1.0;
    vec2 g = vec2(x - floor(x + 0.5), abs(x) - 0.5);
    return g * inversesqrt(dot(g, g));
}

float corner(vec2 d, float h)
{
    float t = max(0.5 - dot(d, d), 0.0);
    t *= t;
    return t * t * dot(gradient(h), d);
}

float simplexNoise(vec2 v)
{
    vec2 i = floor(v + dot(v, vec2(F2)));
    vec2 x0 = v - i + dot(i, vec2(G2));
    vec2 i1 = (x0.x > x0.y) ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    vec2 x1 = x0 - i1 + G2;
    vec2 x2 = x0 - 1.0 + 2.0 * G2;
    i = mod289(i);
    vec3 h = permute(permute(i.y + vec3(0.0, i1.y, 1.0)) + i.x + vec3(0.0, i1.x, 1.0));
    return 130.0 * (corner(x0, h.x) + corner(x1, h.y) + corner(x2, h.z));
}

void main()
{
    vec2 tc = gl_TexCoord[0].xy;
    vec2 P = tc * scale.xy + off.xy;
    // Held to 0..1 at both ends: a trough below 0 would wrap to the top of
    // the palette in the preview and in the image.
    gl_FragColor = encodeValue(clamp(0.5 + 0.5 * simplexNoise(P), 0.0, 1.0));
}
