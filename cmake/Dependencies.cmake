# Every library here is a Debian package installed by scripts/setup.
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
find_package(Protobuf REQUIRED)
if(MARIGOLD_TESTS)
  find_package(GTest REQUIRED)
  # Encodes the Ogg Vorbis sound some tests download (the sample content has none).
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
endif()
if(MARIGOLD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Standalone asio is header-only.
add_library(marigold_asio INTERFACE)
target_compile_definitions(marigold_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(marigold_asio INTERFACE Threads::Threads)
# Debian's cpp-httplib is a shared library built with TLS, zlib and brotli support; its
# pkg-config flags carry the matching defines, which change the layout of its classes.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(marigold_httplib INTERFACE)
target_link_libraries(marigold_httplib INTERFACE PkgConfig::HTTPLIB Threads::Threads)
