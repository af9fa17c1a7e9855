# Run at install time (see ../notices.cmake): installs cmmdc.spdx.json
# beside NOTICES.txt, with the installed binary's SHA-256 and the time,
# SOURCE_DATE_EPOCH where that is set, as cpack sets it; its namespace is
# made from all the rest, so that another document has another.
cmake_policy(VERSION 3.21)  # an install script runs with no policies set
set(cmmdc_docs "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CMMDC_DOCS}")
file(READ "${CMMDC_SPDX}" cmmdc_doc)
file(SHA256 "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CMMDC_BINARY}" cmmdc_sha256)
string(TIMESTAMP cmmdc_created "%Y-%m-%dT%H:%M:%SZ" UTC)
string(JSON cmmdc_doc SET "${cmmdc_doc}" creationInfo created "\"${cmmdc_created}\"")
string(JSON cmmdc_doc SET "${cmmdc_doc}" packages 0 checksums 0 checksumValue "\"${cmmdc_sha256}\"")
string(UUID cmmdc_uuid NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8 NAME "${cmmdc_doc}" TYPE SHA1)
string(JSON cmmdc_doc SET "${cmmdc_doc}" documentNamespace "\"urn:uuid:${cmmdc_uuid}\"")
file(WRITE "${cmmdc_docs}/cmmdc.spdx.json" "${cmmdc_doc}\n")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${cmmdc_docs}/cmmdc.spdx.json")
message(STATUS "Installing: ${cmmdc_docs}/cmmdc.spdx.json")
if(CMMDC_MISSING)
  message(WARNING "cmmdc: ${CMMDC_DOCS}/NOTICES.txt is incomplete: missing ${CMMDC_MISSING}")
endif()
