# The two commands that matter: `make run` and `make test`.
BUILD_DIR ?= build
TEST_DIR ?= build-test
JOBS ?= $(shell nproc)

.PHONY: all setup build run test format bench fuzz soak content install package clean serve-services \
	web web-run test-web bench-web web-unit

all: build

setup:
	@scripts/setup

build: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/skylorn $(ARGS)

# The game-services server on 127.0.0.1:8427 with its SQLite store in the build folder.
serve-services: build
	./$(BUILD_DIR)/server/skylorn-services --db $(BUILD_DIR)/services.db $(ARGS)

test: setup
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKYLORN_SANITIZE=ON -DSKYLORN_WERROR=ON -DSKYLORN_BENCH=OFF >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

# Every benchmark program (not CMake's own files); the render benchmark says when it is
# skipped for want of a display.
bench: build
	@set -e; for b in $$(find $(BUILD_DIR)/bench -maxdepth 1 -type f -executable | sort); do \
		echo "== $$b"; $$b; done

# Builds the fuzz targets with clang's libFuzzer (in build-fuzz/) and runs each for
# FUZZ_SECONDS from its seeds in fuzz/corpus/; not part of `make test`.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/setup fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) scripts/fuzz

# The pilot walking the menus between rounds: two hours under the release build with its
# memory watched, half an hour under the sanitizers headless and half an hour in a window,
# and 1,000 kill -9 with store checks, side by side (scripts/soak says how to shorten them);
# not part of `make test`.
soak: build
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKYLORN_SANITIZE=ON -DSKYLORN_WERROR=ON -DSKYLORN_BENCH=OFF >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS) --target skylorn
	@scripts/soak

# Installs the release build under PREFIX (default /usr/local): games/skylorn, share/games/skylorn.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package of the release build, in build/.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Regenerates the content our tools make (sounds, music, textures, robots) into assets/.
content: build
	./$(BUILD_DIR)/tools/audio_synth assets/audio
	./$(BUILD_DIR)/tools/texture_gen assets/textures
	./$(BUILD_DIR)/tools/robot_gen assets
	./$(BUILD_DIR)/tools/icon_gen assets/icons

# The browser build in $(WEB_DIR): index.html, skylorn.js, .wasm and .data. Its libraries are
# built from Debian's source packages once, into $(WEB_DIR)/deps (scripts/web-deps).
WEB_DIR ?= build-web
WEB_PORT ?= 8080
export NODE_PATH ?= /usr/share/nodejs
web:
	@scripts/setup web
	@WEB_DIR=$(abspath $(WEB_DIR)) JOBS=$(JOBS) scripts/web-deps
	@emcmake cmake -S . -B $(WEB_DIR)/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DSKYLORN_WEB_DEPS=$(abspath $(WEB_DIR))/deps -DSKYLORN_WEB_OUT=$(abspath $(WEB_DIR)) >/dev/null
	@cmake --build $(WEB_DIR)/cmake -j $(JOBS)

# Serves the browser build on 127.0.0.1 and prints the address to open.
web-run: web
	@scripts/web-serve $(WEB_DIR) $(WEB_PORT)

# The suite compiled by emcc and run by node 20, in $(WEB_DIR)/unit (tests/node/ says what it
# leaves to the desktop and the browser tests); not part of `make test`, since a first build
# takes several minutes.
web-unit:
	@scripts/setup web
	@WEB_DIR=$(abspath $(WEB_DIR)) JOBS=$(JOBS) scripts/web-deps
	@emcmake cmake -S . -B $(WEB_DIR)/unit -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKYLORN_WERROR=ON \
		-DSKYLORN_WEB_TESTS=ON -DSKYLORN_WEB_DEPS=$(abspath $(WEB_DIR))/deps >/dev/null
	@cmake --build $(WEB_DIR)/unit -j $(JOBS) --target skylorn_tests
	cd $(WEB_DIR)/unit && ctest --output-on-failure --timeout 1200

# The browser build in Debian's chromium, headless, as a phone: the tests in tests/web/.
test-web: web
	@WEB_DIR=$(abspath $(WEB_DIR)) node --test-reporter=spec tests/web/browser.test.mjs

# The browser build's figures: download size, first menu frame, the WebAssembly arena frame
# against the native one (bench/web/figures.mjs); not part of `make test`.
bench-web: web build
	@cmake --build $(WEB_DIR)/cmake -j $(JOBS) --target skylorn_headless
	@WEB_DIR=$(abspath $(WEB_DIR)) BUILD_DIR=$(BUILD_DIR) node bench/web/figures.mjs

format:
	@git ls-files -co --exclude-standard -- '*.h' '*.cpp' | xargs -r clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) build-fuzz
