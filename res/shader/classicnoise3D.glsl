#version 120
// Classic gradient noise in 3-D, scaled by 2.2.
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

// Classic gradient noise in 3-D: a pseudo-random unit gradient at every
// lattice point, blended with the fade curve 6t^5 - 15t^4 + 10t^3.
vec3 fade(vec3 t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// A gradient on the unit sphere from a hash value: a point of a 7 x 7 grid
// folded onto an octahedron.
vec3 gradient(float h)
{
    float gx = h / 7.0;
    float gy = fract(floor(gx) / 7.0) - 0.5;
    gx = fract(gx);
    float gz = 0.5 - abs(gx) - abs(gy);
    if (gz <= 0.0) {
        gx -= step(0.0, gx) - 0.5;
        gy -= step(0.0, gy) - 0.5;
    }
    vec3 g = vec3(gx, gy, gz);
    return g * inversesqrt(dot(g, g));
}

float classicNoise(vec3 P)
{
    vec3 i0 = mod289(floor(P));
    vec3 i1 = mod289(i0 + 1.0);
    vec3 f0 = fract(P);
    vec3 f1 = f0 - 1.0;
    vec4 hxy = permute(permute(vec4(i0.x, i1.x, i0.x, i1.x)) + vec4(i0.y, i0.y, i1.y, i1.y));
    vec4 h0 = permute(hxy + i0.z);
    vec4 h1 = permute(hxy + i1.z);
    float n000 = dot(gradient(h0.x), f0);
    float n100 = dot(gradient(h0.y), vec3(f1.x, f0.y, f0.z));
    float n010 = dot(gradient(h0.z), vec3(f0.x, f1.y, f0.z));
    float n110 = dot(gradient(h0.w), vec3(f1.x, f1.y, f0.z));
    float n001 = dot(gradient(h1.x), vec3(f0.x, f0.y, f1.z));
    float n101 = dot(gradient(h1.y), vec3(f1.x, f0.y, f1.z));
    float n011 = dot(gradient(h1.z), vec3(f0.x, f1.y, f1.z));
    float n111 = dot(gradient(h1.w), f1);
    vec3 u = fade(f0);
    vec4 nz = mix(vec4(n000, n100, n010, n110), vec4(n001, n101, n011, n111), u.z);
    vec2 ny = mix(nz.xy, nz.zw, u.y);
    return mix(ny.x, ny.y, u.x);
}

void main()
{
    vec2 tc = gl_TexCoord[0].xy;
    vec3 P = vec3(tc * scale.xy + off.xy, off.z);
    // Held to 0..1 at both ends: a trough below 0 would wrap to the top of
    // the palette in the preview and in the image.
    gl_FragColor = encodeValue(clamp(0.5 + 0.5 * (2.2 * classicNoise(P)), 0.0, 1.0));
}
