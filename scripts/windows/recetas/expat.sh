cmake_cruzado "$FUENTE/expat" \
  -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF
# Debian's security patches test "#if XML_DTD == 1", which CMake's generated header
# defines empty.
sed -i -E 's/^#define (XML_DTD|XML_NS)[[:space:]]*$/#define \1 1/' "$OBRA/expat_config.h"
grep -q '^#define XML_DTD 1' "$OBRA/expat_config.h"
cmake_instalar
