#version 120
// Apollonian gasket by repeated circle inversion, in colours of its own: the
// preview does not read the palette. The render (gray 1) reads the colour
// parameter back as a value.
uniform sampler1D tex;
uniform int gray = 0;
uniform float iTime = 0.0;
uniform vec4 iMouse = vec4(0.0, 0.0, 0.0, 0.0);
uniform vec2 iResolution = vec2(1.0, 1.0);
uniform vec2 off = vec2(0.0, 0.0);
uniform float zoom = 1.0;

const float PI = 3.14159265;
const int PASSES = 50;

vec2 cmul(vec2 a, vec2 b) { return vec2(a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x); }

vec2 cinv(vec2 a) { return vec2(a.x, -a.y) / dot(a, a); }

// The value read back as three bytes: value * 65536 = h * 65536 + m * 256 + l.
vec4 encodeGray(float value)
{
    float v = value * 65536.0;
    float h = floor(v / 65536.0);
    float m = floor((v - h * 65536.0) / 256.0);
    float l = floor(v - h * 65536.0 - m * 256.0);
    return vec4(h / 255.0, m / 255.0, l / 255.0, 1.0);
}

// Inverts z in the circle of centre p and radius r when z lies inside it.
bool invertIn(inout vec2 z, vec2 p, float r)
{
    vec2 d = z - p;
    float d2 = dot(d, d);
    if (d2 >= r * r)
        return false;
    z = p + d * (r * r) / d2;
    return true;
}

void main()
{
    vec2 tc = gl_TexCoord[0].xy;
    // -1 to 1 in both directions at zoom 1
    vec2 z = (2.0 * tc - vec2(1.0, 1.0)) / zoom - off;

    vec2 m = vec2(0.0, 0.0);
    if (iMouse.x != 0.0 || iMouse.y != 0.0)
        m = 2.0 * iMouse.xy / iResolution.y - vec2(iResolution.x / iResolution.y, 1.0);
    m *= 5.0;
    // disk automorphism; -z for m = 0
    z = cmul(z - m, cinv(cmul(vec2(m.x, -m.y), z) - vec2(1.0, 0.0)));

    int n = 0;
    for (int i = 0; i < PASSES; i++) {
        if (invertIn(z, vec2(0.0, 0.2), 0.2) || invertIn(z, vec2(0.8, 0.8), 0.8)
            || invertIn(z, vec2(-0.8, 0.8), 0.8)) {
            n++;
        } else if (z.y < 0.0) {
            z.y = -z.y;
            n++;
        } else {
            break;
        }
    }

    float s = 0.08 * (4.0 - length(z)) + float(n);
    if (gray != 0) {
        gl_FragColor = encodeGray(n == PASSES ? 0.0 : max(s / float(PASSES), 0.0));
        return;
    }
    if (n == PASSES) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
        return;
    }
    float arg = PI * s / 20.0 + 0.76 - 4.5;
    vec3 col = 0.5 + 0.4 * sin(vec3(arg - 3.5 * PI, arg - PI, arg - 3.6 * PI));
    vec4 colour = vec4(col * col, 1.0);
    gl_FragColor = vec4(pow(colour.rgb, vec3(1.2)), colour.a);
}
