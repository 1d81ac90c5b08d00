# The two set-up commands of the README:
#   make run   installs the packages, builds and starts the studio on the sample project
#   make test  installs the packages, builds and runs every test
BUILD_DIR ?= build
BUILD_TYPE ?= Release

.PHONY: run test build deps clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	@cmake --build $(BUILD_DIR)

run: build
	@bash scripts/run-studio.sh $(BUILD_DIR)

test: build
	@bash scripts/run-tests.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
