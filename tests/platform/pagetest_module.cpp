// The page test module: all it does is read the data library it brings in.
extern "C" long varnelo_pagetest_touch();

extern "C" __attribute__((visibility("default"))) long varnelo_pagetest_read() {
    return varnelo_pagetest_touch();
}
