# Every dependency is a Debian package (scripts/setup installs them); nothing is downloaded at build time.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(SQLite3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# Debian's BulletConfig.cmake is broken; CMake's own FindBullet module works and defines variables only.
find_package(Bullet MODULE REQUIRED)
add_library(rk_bullet INTERFACE)
target_include_directories(rk_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(rk_bullet INTERFACE ${BULLET_LIBRARIES})

find_package(SDL2 REQUIRED)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
