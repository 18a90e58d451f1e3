/* giflib's GifQuantizeBuffer on one binary PPM: seconds (quantise + map,
 * decoding excluded), peak RSS (KiB) and PSNR. Usage: peers_giflib FILE */
#include <gif_lib.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

int main(int argc, char** argv)
{
    /* A wrong argument count and unreadable input both return 2, while a failed quantisation
       returns 1. */
    if (argc != 2) return 2;
    FILE* f = fopen(argv[1], "rb");
    int w, h, max;
    if (!f || fscanf(f, "P6 %d %d %d", &w, &h, &max) != 3) return 2;
    /* Consumes the single whitespace byte after the maximum value, so the read that follows starts
       at the first pixel. */
    fgetc(f);
    size_t n = (size_t)w * h;
    unsigned char* rgb = malloc(n * 3);
    if (fread(rgb, 1, n * 3, f) != n * 3) return 2;
    fclose(f);
    /* GifQuantizeBuffer takes separate red, green and blue planes, so the interleaved bytes are
       split here. */
    GifByteType *r = malloc(n), *g = malloc(n), *b = malloc(n), *out = malloc(n);
    for (size_t i = 0; i < n; ++i) { r[i] = rgb[3 * i]; g[i] = rgb[3 * i + 1]; b[i] = rgb[3 * i + 2]; }
    GifColorType map[256];
    /* Passed by address, this asks for 256 colours. */
    int size = 256;
    struct timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    /* Only the quantise and map call lies between the two clock readings. */
    if (GifQuantizeBuffer(w, h, &size, r, g, b, out, map) != GIF_OK) return 1;
    clock_gettime(CLOCK_MONOTONIC, &t1);
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        double dr = r[i] - map[out[i]].Red, dg = g[i] - map[out[i]].Green, db = b[i] - map[out[i]].Blue;
        sum += dr * dr + dg * dg + db * db;
    }
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    double mse = sum / (3.0 * n);
    /* The output line has the wall seconds, the peak RSS in KiB, and the PSNR, which is 99 when
       the result is exact. */
    printf("%.3f %ld %.2f\n", (t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9, u.ru_maxrss,
           mse == 0 ? 99.0 : 10 * log10(255.0 * 255.0 / mse));
    return 0;
}
