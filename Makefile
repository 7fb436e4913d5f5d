# SPDX-License-Identifier: MIT
# Thin wrapper over the CMake presets. `make demo` runs the filter; `make test` builds and tests everything.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
.PHONY: deps demo test package bench clean playground playground-serve

deps:
	tools/install-deps.sh build

demo: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	tools/demo.sh build/release

# From scratch: a release build (every test, and again without the C library's FMA variants) and a
# sanitizer build, every test; the threaded final
# pass once more under ThreadSanitizer; then each fuzz target for FUZZ_SECONDS under the sanitizers;
# then the 32- and 64-bit Windows module and command, tested under Wine against the release build;
# then the release's packages from them, checked with lintian, installed, run and purged.
# The page that the release tests open in the browser is built first.
test: deps
	rm -rf build/release build/sanitize build/tsan build/web build/web-checks build/web-single build/web-threads
	$(MAKE) playground
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)
	# Once more with the C library's FMA and AVX2 variants switched off, as on an older CPU: the
	# model's own functions keep every byte.
	GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA ctest --preset release -j $(JOBS)
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)
	rm -rf build/fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run.sh build/fuzz $(FUZZ_SECONDS)
	tools/install-deps.sh windows
	rm -rf build/windows-x86 build/windows-x64
	JOBS=$(JOBS) tests/windows/run.sh build/release
	tools/install-deps.sh package
	JOBS=$(JOBS) packaging/make-packages.sh
	ctest --preset packages

# The Debian packages and the Windows zip, into build/package/ (see packaging/).
package: deps
	tools/install-deps.sh windows
	tools/install-deps.sh package
	JOBS=$(JOBS) packaging/make-packages.sh

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	build/release/bench/ondamere_bench

# The browser page in build/web: the module as WebAssembly, one build for one thread and one with a
# thread pool for cross-origin isolated pages; served on http://127.0.0.1:8000 by web/serve.mjs.
playground:
	tools/install-deps.sh web
	cmake --preset web
	cmake --build --preset web -j $(JOBS)
	cmake --preset web-threads
	cmake --build --preset web-threads -j $(JOBS)

playground-serve: playground
	node web/serve.mjs build/web --port 8000

clean:
	rm -rf build
