# Writes OUTPUT, a C++ source holding every file of DIR (*.svg) as a string
# literal, so that the program carries its drawings and never reads them
# from disk (nor needs assembler tricks, which the browser build lacks).
#   cmake -DDIR=<folder> -DOUTPUT=<file.cpp> -P EmbedArtFiles.cmake
file(GLOB files RELATIVE ${DIR} ${DIR}/*.svg)
list(SORT files)
set(delimiter "plonkaro_art")
set(entries "")
foreach(name ${files})
  file(READ ${DIR}/${name} text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name} contains )${delimiter}\", which would end its string literal")
  endif()
  string(APPEND entries "    {\"${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
set(source "// Made from ${DIR} by cmake/EmbedArtFiles.cmake while the program is built.
#include \"art/ArtFiles.h\"

namespace plonkaro::art {
namespace {

constexpr ArtFile kArtFiles[] = {
${entries}};

} // namespace

std::span<const ArtFile> artFiles() { return kArtFiles; }

} // namespace plonkaro::art
")
file(WRITE ${OUTPUT} "${source}")
