// Replaced by the compiled resource table.
