// projectgen <project.txt> <project.quarn>: compiles the asset listing into the project file.
#include <string>

#include "ProjectSource.h"
#include "SourceCompiler.h"

int main(int argc, char** argv) {
    return tools::compileSource(argc, argv, "projectgen <listing> <project file>",
                                &ProjectSource::compile);
}
