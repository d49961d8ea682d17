# Writes OUTPUT: a C++ source that registers the bytes of INPUT under NAME at start-up.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${NAME}; do not edit.
#include \"core/Resources.h\"
namespace {
const unsigned char data[] = {
${bytes}
};
const ui::ResourceRegistration registration(\"${NAME}\", data, ${size});
}  // namespace
")
