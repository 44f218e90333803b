BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)

.PHONY: run test build setup clean

run: build
	@echo
	@echo "KESTRAVO: el programa de escritorio aún no está disponible."
	@echo "Use el conversor de línea de comandos:"
	@echo "  $(BUILD_DIR)/bin/kestravo-convert inspeccionar [--texto COLUMNA]... LIBRO.xlsx"
	@$(BUILD_DIR)/bin/kestravo-convert --ayuda || true

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR) -j $(JOBS)

setup:
	@scripts/setup.sh

clean:
	rm -rf $(BUILD_DIR)
