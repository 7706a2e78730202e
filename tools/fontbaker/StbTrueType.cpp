// The one compiled copy of stb_truetype for the build-time tools.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
