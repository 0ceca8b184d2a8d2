# RapidJSON's headers, copied into the web prefix from Debian's package.
set(RAPIDJSON_INCLUDE_DIRS "${STARHOLD_WEB_PREFIX}/include")
set(RapidJSON_INCLUDE_DIRS "${STARHOLD_WEB_PREFIX}/include")
