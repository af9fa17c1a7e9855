# The runtime libraries that each toolchain links into cmmdc, a part each
# (cmmdc_part, ../notices.cmake): its name, version, source, licence (an
# SPDX expression, to which its notes may add), licence file (FILE, named
# as FROM), the notes here that say what else it asks (NOTES; they may
# name CODE_SOURCE and CODE_VERSION), what cmmdc takes of it (USES), and
# for tests/notices.cmake MATCH: "dpkg", or a pattern of the names of the
# files it gives the link. Any other toolchain's notices say they are
# incomplete, and so do a declared one's where a file is missing, which
# fails its package tests.

# A Debian package's part, at the version dpkg has, with its copyright
# file, and the texts of its licences from /usr/share/common-licenses, to
# which Debian's copyright files refer. A cross toolchain's is built from
# the library's source package, which its Built-Using names (matching
# BUILT_USING), by one that holds only the packaging. What dpkg says of
# each goes into cmmdc-dpkg.txt, which the package tests hold the notices
# to: "PACKAGE|VERSION|BUILT-USING", a line each.
macro(cmmdc_debian_part package)
  cmake_parse_arguments(d "" "LICENCE;USES;BUILT_USING" "NOTES" ${ARGN})
  execute_process(COMMAND dpkg-query -W "-f=\${Version};\${source:Package};\${source:Version};\${Built-Using}"
    "${package}" OUTPUT_VARIABLE d_fields RESULT_VARIABLE d_status ERROR_QUIET)
  if(NOT d_status EQUAL 0)
    set(cmmdc_not_debian ON)  # a GCC that dpkg did not install
    list(APPEND cmmdc_missing "${package}, which dpkg has not installed here")
  elseif(NOT EXISTS "/usr/share/doc/${package}/copyright")
    list(APPEND cmmdc_missing "the copyright file of ${package}, which dpkg has installed without it")
  else()
    list(GET d_fields 0 d_version)
    list(GET d_fields 1 d_source)
    list(GET d_fields 2 d_source_version)
    list(GET d_fields 3 d_built_by)
    set(d_built "Debian's source package ${d_source} ${d_source_version}")
    set(d_code_source "${d_source}")
    set(d_code_version "${d_source_version}")
    if(d_BUILT_USING AND NOT d_source MATCHES "^${d_BUILT_USING}$" AND
       d_built_by MATCHES "(^|, )(${d_BUILT_USING}) \\(= ([^)]*)\\)")
      set(d_code_source "${CMAKE_MATCH_2}")
      set(d_code_version "${CMAKE_MATCH_3}")
      set(d_built "Debian's source package ${d_code_source} ${d_code_version} (Built-Using), \
by the packaging of ${d_source} ${d_source_version}")
    endif()
    file(REAL_PATH "/usr/share/doc/${package}/copyright" d_file)
    cmmdc_part("${package}" VERSION "${d_version}" SOURCE "${d_built}"
      DOWNLOAD "https://snapshot.debian.org/package/${d_source}/${d_source_version}/"
      LICENCE "${d_LICENCE}" FILE "${d_file}" FROM "${d_file}" USES "${d_USES}" MATCH dpkg
      CODE_SOURCE "${d_code_source}" CODE_VERSION "${d_code_version}" TEXTS_IN /usr/share/common-licenses
      NOTES ${d_NOTES})
    string(APPEND cmmdc_dpkg "${package}|${d_version}|${d_built_by}\n")
  endif()
endmacro()

set(cmmdc_dpkg "")
set(cmmdc_gcc_licence "GPL-3.0-or-later WITH GCC-exception-3.1")
set(cmmdc_libgcc LICENCE "${cmmdc_gcc_licence}" BUILT_USING "gcc-[0-9]+" NOTES gcc.txt soft-fp.txt)
set(cmmdc_libstdcxx LICENCE "${cmmdc_gcc_licence}" USES "libstdc++.a" BUILT_USING "gcc-[0-9]+"
  NOTES gcc.txt cp-demangle.txt stl.txt)
string(REGEX MATCH "^[0-9]+" cmmdc_gcc "${CMAKE_CXX_COMPILER_VERSION}")
set(cmmdc_declared OFF)
set(cmmdc_not_debian OFF)
if(CMMDC_MSVC_RUNTIME)
  list(APPEND cmmdc_missing "Microsoft's C and C++ runtime (/MT, \
${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}), linked statically: its redistribution terms are \
those of the Visual Studio licence it was built under, which this build does not know")
elseif(CMMDC_ZIG_VERSION AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # Zig's runtime for Linux, built from its tree, which `zig env` names (a
  # zig reached by a link or a script finds it too), at the versions its
  # sources say; compiler_rt's 128-bit arithmetic where long double is that
  # wide (aarch64, not x86_64).
  set(cmmdc_declared ON)
  execute_process(COMMAND "${CMMDC_ZIG}" env OUTPUT_VARIABLE cmmdc_zig_env ERROR_QUIET)
  string(JSON cmmdc_zig_lib ERROR_VARIABLE cmmdc_error GET "${cmmdc_zig_env}" lib_dir)
  get_filename_component(cmmdc_zig_root "${cmmdc_zig_lib}" DIRECTORY)
  set(cmmdc_zig "Zig ${CMMDC_ZIG_VERSION}")
  # In `out` the first match of PATTERN's group in Zig's lib/FILE, or "".
  function(cmmdc_zig_says out file pattern)
    set(found "")
    if(EXISTS "${cmmdc_zig_lib}/${file}")
      file(STRINGS "${cmmdc_zig_lib}/${file}" found REGEX "${pattern}" LIMIT_COUNT 1)
      string(REGEX REPLACE ".*${pattern}.*" "\\1" found "${found}")
    endif()
    set(${out} "${found}" PARENT_SCOPE)
  endfunction()
  cmmdc_zig_says(cmmdc_musl libc/musl/src/internal/version.h "#define VERSION \"([0-9.]+)\"")
  cmmdc_zig_says(cmmdc_libcxx libcxx/include/__config "define _LIBCPP_VERSION ([0-9]+)$")
  if(cmmdc_libcxx MATCHES "^([0-9]+)([0-9][0-9])([0-9][0-9])$")
    math(EXPR cmmdc_minor "${CMAKE_MATCH_2}")
    math(EXPR cmmdc_patch "${CMAKE_MATCH_3}")
    set(cmmdc_libcxx "${CMAKE_MATCH_1}.${cmmdc_minor}.${cmmdc_patch}")
  endif()
  set(cmmdc_llvm "Apache-2.0 WITH LLVM-exception")
  macro(cmmdc_zig_part name version tree licence file uses match)
    if(cmmdc_zig_lib STREQUAL "")
      list(APPEND cmmdc_missing "the licence of ${name}: `${CMMDC_ZIG} env` names no lib_dir")
    elseif(NOT EXISTS "${cmmdc_zig_root}/${file}" OR NOT "${version}" MATCHES "^[0-9]+[.][0-9.]+$")
      list(APPEND cmmdc_missing "the licence of ${name}: ${cmmdc_zig} in ${cmmdc_zig_root} has no ${file}, or no version of it")
    else()
      cmmdc_part("${name}" VERSION "${version}" SOURCE "${cmmdc_zig}'s lib/${tree}" DOWNLOAD NOASSERTION
        LICENCE "${licence}" FILE "${cmmdc_zig_root}/${file}" FROM "${cmmdc_zig}'s ${file}" USES "${uses}"
        MATCH "${match}")
    endif()
  endmacro()
  cmmdc_zig_part(musl "${cmmdc_musl}" libc/musl MIT lib/libc/musl/COPYRIGHT "the C library and its start-up files"
    "^(libc[.]a|S?r?crt1[.]o|crt[in][.]o)$")
  cmmdc_zig_part(libc++ "${cmmdc_libcxx}" libcxx "${cmmdc_llvm}" lib/libcxx/LICENSE.TXT "the C++ standard library"
    "^libc[+][+][.]a$")
  cmmdc_zig_part(libc++abi "${cmmdc_libcxx}" libcxxabi "${cmmdc_llvm}" lib/libcxxabi/LICENSE.TXT "the C++ ABI library"
    "^libc[+][+]abi[.]a$")
  cmmdc_zig_part(libunwind "${cmmdc_libcxx}" libunwind "${cmmdc_llvm}" lib/libunwind/LICENSE.TXT "the unwinder"
    "^libunwind[.]a$")
  cmmdc_compiles(CMMDC_LONG_DOUBLE_IS_QUAD "#if __LDBL_MANT_DIG__ != 113\n#error\n#endif")
  if(CMMDC_LONG_DOUBLE_IS_QUAD)
    cmmdc_zig_part(compiler_rt ${CMMDC_ZIG_VERSION} compiler_rt MIT LICENSE "128-bit floating-point arithmetic"
      "^libcompiler_rt[.]a$")
  endif()
elseif(MINGW AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(cmmdc_declared ON)
  # Debian's MinGW-w64, linked with -static.
  cmmdc_debian_part(mingw-w64-x86-64-dev LICENCE NOASSERTION
    USES "the MinGW-w64 runtime and winpthreads")
  cmmdc_debian_part(gcc-mingw-w64-x86-64-posix ${cmmdc_libgcc} USES "libgcc.a, libgcc_eh.a, libssp.a")
  cmmdc_debian_part(g++-mingw-w64-x86-64-posix ${cmmdc_libstdcxx})
elseif(CMMDC_LIBC STREQUAL "gnu" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(cmmdc_declared ON)
  # Debian's GCC for Linux, or a cross one, named for its architecture.
  set(cmmdc_arch "")
  if(CMAKE_CROSSCOMPILING)
    string(REPLACE "aarch64" "arm64" cmmdc_arch "-${CMAKE_SYSTEM_PROCESSOR}-cross")
  endif()
  set(cmmdc_libc "its start-up files")
  set(cmmdc_libc_notes "")
  if(CMMDC_STATIC_PIE)
    set(cmmdc_libc "libc.a and its start-up files")
    set(cmmdc_libc_notes glibc-static.txt)
  endif()
  cmmdc_debian_part(libc6-dev${cmmdc_arch} LICENCE LGPL-2.1-or-later BUILT_USING glibc
    USES "${cmmdc_libc}" NOTES ${cmmdc_libc_notes})
  set(cmmdc_libgcc_uses "libgcc.a and GCC's start-up files")
  if(CMMDC_STATIC_RUNTIME)
    set(cmmdc_libgcc_uses "libgcc.a, libgcc_eh.a and GCC's start-up files")
  endif()
  cmmdc_debian_part(libgcc-${cmmdc_gcc}-dev${cmmdc_arch} ${cmmdc_libgcc} USES "${cmmdc_libgcc_uses}")
  if(CMMDC_STATIC_RUNTIME)
    cmmdc_debian_part(libstdc++-${cmmdc_gcc}-dev${cmmdc_arch} ${cmmdc_libstdcxx})
  endif()
else()
  list(APPEND cmmdc_missing "the runtime of ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} \
for ${CMAKE_SYSTEM_NAME}, which cmake/packaging/notices/runtimes.cmake does not declare")
endif()
# Declared: its notices must be complete, and the package tests fail
# where they are not. Else they say what is missing, and cpack warns.
set(CMMDC_NOTICES_DECLARED OFF)
if(cmmdc_declared AND NOT cmmdc_not_debian)
  set(CMMDC_NOTICES_DECLARED ON)
endif()
