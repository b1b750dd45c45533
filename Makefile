# Everyday verbs over the CMake build.
BUILD      ?= build
ASAN_BUILD ?= build-asan
PORTABLE_BUILD ?= build-portable
WINDOWS_BUILD ?= build-win
JOBS       ?= $(shell nproc)

.PHONY: all check lint-web test test-stress test-asan test-portable windows dist-windows fuzz bench bench-ir bench-web demo docs install uninstall deb clean deps format format-check web serve

PREFIX ?= /usr/local
DEB_BUILD ?= build-deb

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60

# Sub-makes (CMake's too) do not announce every folder they enter.
MAKEFLAGS += --no-print-directory

# Each verb first installs the Debian packages it needs when they are
# missing (tools/packages.sh lists them by verb); NEEDS is the list the
# build takes, set for a verb and the build it runs.
NEEDS = build
# The build says which target it has built, not every file it compiles.
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_RULE_MESSAGES=OFF >/dev/null

all:
	@bash tools/packages.sh $(NEEDS)
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# Installs the Debian packages the tests need (only those missing).
deps:
	bash tools/install_test_deps.sh

test: NEEDS = test
test: deps all web windows
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	bash tools/test_windows_units.sh $(WINDOWS_BUILD)

# The page's browser tests in both browsers, 5 times in a row, while twice
# as many busy processes as cores run: every round must pass.
test-stress: NEEDS = test
test-stress: deps all web
	bash tools/stress_browser_tests.sh $(BUILD) 5

# The native build and its tests alone: GoogleTest and the native tests'
# decoders installed, no page, no Windows build (the tests that need a
# browser or wine skip).
check: NEEDS = check
check: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Both programs as Windows console programs, cross-built with mingw-w64,
# and the converter's unit tests for Windows (run under wine by make test).
windows:
	@bash tools/packages.sh windows
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The zip for Windows users: both programs, README.txt and the manuals.
dist-windows: windows
	bash tools/dist_windows.sh $(WINDOWS_BUILD)

# The whole suite again with AddressSanitizer and UBSan.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The writers' tests again with the row coders' vector paths left out (what
# a host without SSE2 runs), after every writer compiles with SSE2 undefined.
WRITER_SOURCES = $(wildcard converter/writers/*.cpp)
test-portable: deps
	for f in $(WRITER_SOURCES); do $(CXX) -std=c++17 -I. -U__SSE2__ -U__SSSE3__ -fsyntax-only $$f || exit 1; done
	cmake -S . -B $(PORTABLE_BUILD) -DCMAKE_BUILD_TYPE=Release -DVECTOR_CODERS=OFF >/dev/null
	cmake --build $(PORTABLE_BUILD) -j $(JOBS) --target pubcvt converter_unit_tests converter_interop_tests \
	  replay_art_writers replay_command_line replay_lzw replay_row_coders converter_svg_curves_tests replay_tracer
	cd $(PORTABLE_BUILD) && ctest --output-on-failure -j $(JOBS) -L writers

# Every fuzz target for FUZZ_SECONDS each (clang++ and libFuzzer).
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZING=ON >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash tools/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# pubcvt against its peers and a plain copy (ROUNDS runs each, BATCH_FILES small files).
ROUNDS      ?= 5
BATCH_FILES ?= 2000
bench: all
	bash bench/run_bench.sh $(BUILD) $(ROUNDS) $(BATCH_FILES) > bench/RESULTS.md.new
	mv bench/RESULTS.md.new bench/RESULTS.md
	cat bench/RESULTS.md

# The page's engine (chromium): one worker against the pool and the native
# pubcvt, a batch's frames and clicks, memory over rounds; into bench/RESULTS.md.
bench-web: all web
	RESULTS=$(CURDIR)/bench/RESULTS.md BUILD_WEB=$(CURDIR)/build-web PUBCVT=$(CURDIR)/$(BUILD)/pubcvt node web/bench_pool.mjs

bench-ir: all
	bash bench/bench_ir.sh $(BUILD)

demo: all
	bash tools/demo.sh $(BUILD)

# The files of the Debian package (tools/install_files.sh lists them), the
# static programs of this build; the desktop's mime database refreshed
# when installing for real.
install: all
	bash tools/install_files.sh $(BUILD) "$(DESTDIR)" $(PREFIX)
	if [ -z "$(DESTDIR)" ] && command -v update-mime-database >/dev/null; then \
	  update-mime-database $(PREFIX)/share/mime; fi

uninstall:
	for file in $$(bash tools/install_files.sh $(BUILD) "" $(PREFIX) --list); do rm -f "$(DESTDIR)$(PREFIX)/$$file"; done
	rmdir "$(DESTDIR)$(PREFIX)/share/doc/pubcvt" 2>/dev/null || true

# build/pubcvt_VERSION_ARCH.deb, built as Debian builds its programs, then
# checked: its files, lintian, and its programs run from the unpacked package
# beside this tree's pubcvt (built first).
deb:
	@bash tools/packages.sh deb
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target pubcvt
	bash tools/build_deb.sh $(DEB_BUILD) $(BUILD)
	bash tools/check_deb.sh $(BUILD) $(DEB_BUILD)

# The sample in every format, rendered to PNG by independent decoders, for the README.
docs: all deps
	bash tools/make_docs_pictures.sh $(BUILD)

# The page that runs both programs in the browser (emscripten), in build-web/.
web:
	@bash tools/packages.sh web
	bash tools/build_web.sh

# Serves build-web/ at http://localhost:8000/ (the page also opens from the disk).
serve: web
	python3 -m http.server --directory build-web --bind 127.0.0.1 8000

# The C++ sources in the layout of .clang-format, the page's scripts in
# that of web/eslint.layout.config.js (eslint's layout rules, what they
# can mend mended); CI fails on any difference.
SOURCES = $(shell git ls-files '*.cpp' '*.h')
WEB_SCRIPTS = *.js *.mjs test/*.mjs unit/*.mjs boundary/*.mjs
LAYOUT = npm ci --ignore-scripts --no-audit --no-fund --silent && npx eslint --no-config-lookup -c eslint.layout.config.js
format:
	@clang-format -i $(SOURCES)
	@cd web && $(LAYOUT) --fix $(WEB_SCRIPTS)

# The sources' layout and the layering rules.
format-check:
	@clang-format --dry-run --Werror $(SOURCES) && echo "sources formatted"
	@cd web && $(LAYOUT) $(WEB_SCRIPTS) && echo "page scripts laid out"
	@bash tools/check_layers.sh

# eslint over the page's modules; then every import exported, no import
# cycle and no module left out of the bundles (web/check_modules.mjs), and
# that check's own proof on scratch copies that break each.
lint-web:
	@cd web && npm ci --ignore-scripts --no-audit --no-fund --silent && \
	  npx eslint $(WEB_SCRIPTS) && echo "page scripts pass eslint" && \
	  node check_modules.mjs && node --test --test-reporter=dot check_modules.test.mjs

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PORTABLE_BUILD) $(WINDOWS_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) build-web demo-out
