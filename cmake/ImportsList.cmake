# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a linker's dynamic list of the symbols that a shared library leaves
# undefined. An executable linked with it exports, of all it defines, only
# those the library calls back, which the dynamic linker binds the library
# to when the executable loads it. It writes nothing when the list is as
# before, so that the executable is not linked again for nothing.
#
# cmake -DNM=nm -DLIBRARY=lib.so -DLIST=out.list -P ImportsList.cmake
execute_process(COMMAND "${NM}" --dynamic --undefined-only --format=just-symbols "${LIBRARY}"
                OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
# Without the version that nm adds (memcpy@GLIBC_2.14): the list names
# symbols by name alone.
string(REGEX REPLACE "@[^\n]*" "" symbols "${symbols}")
string(REGEX REPLACE "([^\n]+)\n" "    \\1;\n" symbols "${symbols}")
file(WRITE "${LIST}.new" "{\n${symbols}};\n")
file(COPY_FILE "${LIST}.new" "${LIST}" ONLY_IF_DIFFERENT)
file(REMOVE "${LIST}.new")
