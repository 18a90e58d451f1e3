#include "huepress/HuepressOptions.h"

#include "utils/options/OptionsCont.h"

OptionsCont& huepressOptions()
{
    // Built before main starts, destroyed (with its options) at exit.
    static OptionsCont options;
    return options;
}
