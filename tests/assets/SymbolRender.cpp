// The tests draw symbols exactly as the contact sheets do, through the artwork tools' librsvg renderer, until the
// platform's symbol loader can load the libraries.
#include "../../tools/artwork/Render.cpp"
