# Updates and the memory-tool installation notice.
