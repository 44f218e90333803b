BUILD_DIR ?= build
SAN_DIR ?= build-san
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 240
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)

.PHONY: run test build build-san fuzz setup clean windows test-windows guia

run: build
	$(BUILD_DIR)/bin/kestravo

# The whole suite, then the core and converter tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: build build-san
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	cd $(SAN_DIR) && ctest --output-on-failure -j $(JOBS)

build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-san: setup
	cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAVO_SANITIZE=ON -DKESTRAVO_APP=OFF
	cmake --build $(SAN_DIR) -j $(JOBS) --target kestravo_tests kestravo-convert

# Fuzzes for FUZZ_SECONDS in all, a third on each: the workbook loader on whole workbooks,
# on the worksheet XML inside a fixed workbook, and SUNAT's proposal reader on its files.
# Findings land in $(FUZZ_DIR)/.
fuzz:
	@scripts/setup.sh fuzz
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAVO_FUZZ=ON -DKESTRAVO_SANITIZE=ON -DKESTRAVO_APP=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target kestravo_fuzz_leer_hoja kestravo_fuzz_hoja_xml \
	  kestravo_fuzz_leer_propuesta
	mkdir -p $(FUZZ_DIR)/corpus_libro $(FUZZ_DIR)/corpus_hoja $(FUZZ_DIR)/corpus_propuesta
	$(FUZZ_DIR)/bin/kestravo_fuzz_leer_hoja -max_total_time=$$(( $(FUZZ_SECONDS) / 3 )) \
	  -rss_limit_mb=2048 -timeout=10 -dict=fuzz/xml.dict -artifact_prefix=$(FUZZ_DIR)/ \
	  $(FUZZ_DIR)/corpus_libro fuzz/semillas_libro
	$(FUZZ_DIR)/bin/kestravo_fuzz_hoja_xml -max_total_time=$$(( $(FUZZ_SECONDS) / 3 )) \
	  -rss_limit_mb=2048 -timeout=10 -dict=fuzz/xml.dict -artifact_prefix=$(FUZZ_DIR)/ \
	  $(FUZZ_DIR)/corpus_hoja fuzz/semillas_hoja
	$(FUZZ_DIR)/bin/kestravo_fuzz_leer_propuesta -max_total_time=$$(( $(FUZZ_SECONDS) / 3 )) \
	  -rss_limit_mb=2048 -timeout=10 -artifact_prefix=$(FUZZ_DIR)/ \
	  $(FUZZ_DIR)/corpus_propuesta fuzz/semillas_propuesta

setup:
	@scripts/setup.sh

# The accountants' guide, in Spanish: $(BUILD_DIR)/guia/guia.html, one page that opens
# offline. Its examples are what kestravo-convert says of the example workbooks, and its
# pictures are taken afresh (docs/guia/capturas.sh).
guia:
	@scripts/setup.sh guia
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target guia

# The Windows programs, cross-compiled with MinGW-w64 from Debian's own sources, into
# build-windows/ and dist/ (the first run on a machine builds Qt: about 40 minutes), with
# the guide beside them.
windows: guia
	@KESTRAVO_GUIA=$(BUILD_DIR)/guia/guia.html scripts/windows/programa.sh

# The core and converter tests for Windows, run under Wine, and the Windows converter's
# output against the Linux build's.
test-windows:
	@scripts/windows/pruebas.sh

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) $(FUZZ_DIR) build-windows build-windows-pruebas dist
