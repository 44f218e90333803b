BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)

.PHONY: run test build setup clean

run: build
	$(BUILD_DIR)/bin/kestravo

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR) -j $(JOBS)

setup:
	@scripts/setup.sh

clean:
	rm -rf $(BUILD_DIR)
