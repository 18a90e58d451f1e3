#version 120
// Cellular noise in 3-D: the distance to the nearest feature point.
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

// Worley noise in 3-D: the distance to the nearest of one feature point per
// unit cell, each placed by the hash of its cell (jitter 1), searched over
// the 3 x 3 x 3 cells around P.
const float K = 1.0 / 7.0;
const float KO = 3.0 / 7.0;
const float KZ = 1.0 / 6.0;
const float KZO = 5.0 / 12.0;
const float JITTER = 1.0;

vec2 cellular(vec3 P)
{
    vec3 cell = mod289(floor(P));
    vec3 f = fract(P);
    float f1 = 8.0, f2 = 8.0;
    for (int k = -1; k <= 1; k++) {
        for (int j = -1; j <= 1; j++) {
            for (int i = -1; i <= 1; i++) {
                vec3 o = vec3(float(i), float(j), float(k));
                float h = permute(permute(permute(cell.x + o.x) + cell.y + o.y) + cell.z + o.z);
                vec3 jitter = vec3(fract(h * K) - KO, mod(floor(h * K), 7.0) * K - KO,
                    floor(h / 49.0) * KZ - KZO);
                vec3 d = o + 0.5 + JITTER * jitter - f;
                float dist = dot(d, d);
                if (dist < f1) {
                    f2 = f1;
                    f1 = dist;
                } else if (dist < f2) {
                    f2 = dist;
                }
            }
        }
    }
    return sqrt(vec2(f1, f2));
}

void main()
{
    vec2 tc = gl_TexCoord[0].xy;
    vec3 P = vec3(tc * scale.xy + off.xy, off.z);
    gl_FragColor = encodeValue(min(cellular(P).x, 1.0));
}
