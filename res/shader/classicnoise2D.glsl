#version 120
// Classic gradient noise in 2-D, scaled by 2.3.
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

// Classic gradient noise: a pseudo-random unit gradient at every lattice
// point, blended with the fade curve 6t^5 - 15t^4 + 10t^3.
vec2 fade(vec2 t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// A gradient on the unit circle from a hash value.
vec2 gradient(float h)
{
    float x = fract(h / 41.0) * 2.0 - 1.0;
    vec2 g = vec2(x - floor(x + 0.5), abs(x) - 0.5);
    return g * inversesqrt(dot(g, g));
}

float classicNoise(vec2 P)
{
    vec2 i0 = mod289(floor(P));
    vec2 i1 = mod289(i0 + 1.0);
    vec2 f0 = fract(P);
    vec2 f1 = f0 - 1.0;
    vec4 h = permute(permute(vec4(i0.x, i1.x, i0.x, i1.x)) + vec4(i0.y, i0.y, i1.y, i1.y));
    float n00 = dot(gradient(h.x), f0);
    float n10 = dot(gradient(h.y), vec2(f1.x, f0.y));
    float n01 = dot(gradient(h.z), vec2(f0.x, f1.y));
    float n11 = dot(gradient(h.w), f1);
    vec2 u = fade(f0);
    return mix(mix(n00, n10, u.x), mix(n01, n11, u.x), u.y);
}

void main()
{
    vec2 tc = gl_TexCoord[0].xy;
    vec2 P = tc * scale.xy + off.xy;
    // Held to 0..1 at both ends: a trough below 0 would wrap to the top of
    // the palette in the preview and in the image.
    gl_FragColor = encodeValue(clamp(0.5 + 0.5 * (2.3 * classicNoise(P)), 0.0, 1.0));
}
